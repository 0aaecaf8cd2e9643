// Stand-in for the label printing tab.
import type { LabelItem } from './label-pdf';

export interface PrintLabelsPageProps {
  onPrint: (
    items: LabelItem[],
    startPosition: number,
    printerName: string,
    positions: Record<number, number>,
  ) => void;
  loading: boolean;
}

export function PrintLabelsPage({ loading }: PrintLabelsPageProps) {
  return <div className="print-labels-page">{loading ? 'מדפיס...' : null}</div>;
}
