// Stand-in for the archive tab.
export interface ArchivePageProps {
  onSendReminder: (memberId: number) => void;
  onEditPurchase: (memberId: number) => void;
}

export function ArchivePage(_props: ArchivePageProps) {
  return <div className="archive-page" />;
}
