// The round button that opens the Hebrew-calendar sidebar.
export function CalendarButton({ onClick }: { onClick: () => void }) {
  return (
    <button type="button" className="hebrew-calendar-fab" title="לוח שנה עברי" onClick={onClick}>
      <svg
        className="hebrew-calendar-fab__icon"
        width="28"
        height="28"
        viewBox="0 0 24 24"
        fill="none"
        stroke="currentColor"
        strokeWidth="2"
        strokeLinecap="round"
        strokeLinejoin="round"
      >
        <rect x="3" y="4" width="18" height="18" rx="2" />
        <line x1="16" y1="2" x2="16" y2="6" />
        <line x1="8" y1="2" x2="8" y2="6" />
        <line x1="3" y1="10" x2="21" y2="10" />
      </svg>
    </button>
  );
}
