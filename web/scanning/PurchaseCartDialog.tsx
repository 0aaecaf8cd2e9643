// The purchase cart dialog: a member's card, then mitzva cards, read by the camera or typed in;
// each purchase is recorded at once, and the sale ends with a summary for the member.
import { useEffect, useMemo, useRef, useState } from 'react';
import type { Member, TicketWithPurchaser } from '../data/types';
import { useCameraPermission } from './cart/camera-permission';
import { CartPanel } from './cart/CartPanel';
import { DialogHeader } from './cart/DialogHeader';
import { lookupMembers, lookupMitzvot } from './cart/manual-lookup';
import { ManualEntryCard } from './cart/ManualEntryCard';
import { MessagePreview } from './cart/MessagePreview';
import { MobileManualEntry } from './cart/MobileManualEntry';
import { ScannerCard } from './cart/ScannerCard';
import type { CartItem, SaveHandler } from './cart/types';
import { useLandscapeTouch } from './cart/use-landscape-touch';
import { useManualEntry } from './cart/use-manual-entry';
import { usePurchaseCart } from './cart/use-purchase-cart';
import { useSummaryPreview } from './cart/use-summary-preview';
import { ScanMemory } from './scanner/scan-memory';

export interface PurchaseCartDialogProps {
  isOpen: boolean;
  onClose: () => void;
  members: Member[];
  mitzvot: TicketWithPurchaser[];
  onSave: SaveHandler;
  onPriceChange: () => void;
  initialMember?: Member | null;
  initialCart?: CartItem[] | null;
  weekNumber: number;
  year: number;
  parashaName?: string | null;
  shabbatDate?: string | null;
}

export function PurchaseCartDialog(props: PurchaseCartDialogProps) {
  const cart = usePurchaseCart(props);
  const camera = useCameraPermission(cart.setStatusText);
  const [manualMode, setManualMode] = useState(false);
  const [frontCamera, setFrontCamera] = useState(false);
  const landscapeTouch = useLandscapeTouch();
  // One memory for every scanner of this dialog: a card left before the camera is read once.
  const [scanMemory] = useState(() => new ScanMemory());
  const memberEntry = useManualEntry(props.members, lookupMembers);
  const mitzvaEntry = useManualEntry(props.mitzvot, lookupMitzvot);
  const week = useMemo(
    () => ({ parashaName: props.parashaName, shabbatDate: props.shabbatDate }),
    [props.parashaName, props.shabbatDate],
  );
  const preview = useSummaryPreview({
    member: cart.member,
    cart: cart.cart,
    week,
    finish: cart.finish,
    showStatus: cart.showStatus,
  });

  // The summary is written for the member chosen when it opened: while it is open no card reaches
  // the cart. A card read meanwhile stopped its camera, so the next scanner comes once it closes.
  const cardDropped = useRef(false);
  const routeScan = (text: string) => {
    if (preview.isOpenNow()) {
      cardDropped.current = true;
      return;
    }
    void cart.handleScannedCode(text);
  };
  const { raiseResetCounter } = cart;
  useEffect(() => {
    if (preview.open || !cardDropped.current) return;
    cardDropped.current = false;
    raiseResetCounter();
  }, [preview.open, raiseResetCounter]);

  const { reset: resetMemberEntry } = memberEntry;
  const { reset: resetMitzvaEntry } = mitzvaEntry;
  useEffect(() => {
    if (!props.isOpen) return;
    resetMemberEntry();
    resetMitzvaEntry();
  }, [props.isOpen, resetMemberEntry, resetMitzvaEntry]);

  if (!props.isOpen) return null;

  const selectMember = (member: Member) => {
    resetMemberEntry();
    cart.selectMember(member);
  };
  const addMitzva = async (mitzva: TicketWithPurchaser) => {
    if (await cart.addSelectedMitzva(mitzva)) resetMitzvaEntry();
  };
  const switchCamera = () => {
    setFrontCamera((front) => !front);
    cart.raiseResetCounter();
  };
  const entryProps = {
    memberEntry,
    mitzvaEntry,
    memberChosen: cart.member !== null,
    onSelectMember: selectMember,
    onAddMitzva: (mitzva: TicketWithPurchaser) => void addMitzva(mitzva),
  };
  const showScanner = !manualMode;
  const showCompactEntry = manualMode && !landscapeTouch;
  const showEntryCard = !(landscapeTouch && !manualMode);

  return (
    <div className="scanning-modal-overlay" onClick={(event) => event.target === event.currentTarget && props.onClose()}>
      <div className="scanning-modal" onClick={(event) => event.stopPropagation()}>
        <DialogHeader
          manualMode={manualMode}
          onToggleMode={() => setManualMode((on) => !on)}
          permission={camera.permission}
          errorText={cart.status.error}
          onAllow={() => void camera.requestCameraAccess()}
          onReset={() => void camera.resetCameraAccess()}
          onClose={props.onClose}
        />
        <div className="scanning-modal-content">
          <div className="scanner-section">
            {showScanner && (
              <ScannerCard
                onScan={routeScan}
                onError={camera.scannerFailed}
                autoStart={camera.permission === 'granted'}
                resetCounter={cart.resetCounter}
                useFrontCamera={frontCamera}
                scanMemory={scanMemory}
                onSwitchCamera={switchCamera}
                onManualEntry={() => setManualMode(true)}
              />
            )}
            {showCompactEntry && <MobileManualEntry {...entryProps} />}
            {showEntryCard && <ManualEntryCard {...entryProps} />}
            <div className="status-messages-container">
              {!preview.open && cart.status.success && (
                <div className="status-message success">{cart.status.success}</div>
              )}
              {/* While the camera is refused, its header box shows the error instead. */}
              {!preview.open && camera.permission !== 'denied' && cart.status.error && (
                <div className="status-message error">{cart.status.error}</div>
              )}
            </div>
          </div>
          <div className="modal-divider" />
          <CartPanel
            member={cart.member}
            cart={cart.cart}
            available={cart.available}
            onClearMember={cart.clearMember}
            onQuickAdd={(mitzva) => void cart.quickAddMitzva(mitzva)}
            onRemove={(mitzvaId) => void cart.removeFromCart(mitzvaId)}
            onPriceChange={cart.updatePrice}
            onCancel={props.onClose}
            onFinish={() => void preview.openMessagePreview()}
          />
        </div>
        {preview.open && <MessagePreview preview={preview} email={cart.member?.email ?? ''} />}
      </div>
    </div>
  );
}

export default PurchaseCartDialog;
