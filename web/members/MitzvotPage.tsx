// Stand-in for the mitzvot tab.
export function MitzvotPage() {
  return <div className="mitzvot-page" />;
}
