// The small picture of one label on a preview sheet: the name between two ornaments over a white
// square with a QR symbol.
import { QrIcon } from './print-icons';

export function LabelMock({ name, isMitzva }: { name: string; isMitzva: boolean }) {
  const ornament = isMitzva ? '✡' : '●';
  return (
    <div className={`label-content ${isMitzva ? 'mitzva' : 'member'}`}>
      <div className="label-name-band">
        <span className="label-ornament">{ornament}</span>
        <span className="label-name">{name}</span>
        <span className="label-ornament">{ornament}</span>
      </div>
      <div className="label-qr">
        <QrIcon size={20} />
      </div>
    </div>
  );
}
