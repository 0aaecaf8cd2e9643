// The label stock: A4 sheets of 4 by 8 labels, and how cells are numbered on it. Cell 1 is at the
// top right; numbers run right to left along a row, then on to the next row down. A job's cell
// numbers run on past one sheet: cell n lies on sheet ceil(n / 32) of the job.

/** The sheet's geometry, lengths in millimetres. */
export const LabelSheet = {
  pageWidth: 210,
  pageHeight: 297,
  width: 52.5,
  height: 35,
  columns: 4,
  rows: 8,
  totalLabels: 32,
  topMargin: 5,
  bottomMargin: 12,
  leftMargin: 0,
} as const;

/** The sheet of the job (from 1) that cell `cell` lies on. */
export function sheetOfCell(cell: number): number {
  return Math.ceil(cell / LabelSheet.totalLabels);
}

/** The cell's number on its own sheet (1 to 32). */
export function cellOnSheet(cell: number): number {
  return ((cell - 1) % LabelSheet.totalLabels) + 1;
}

/** Row (from the top) and column (from the right edge) of a cell, both from 1. */
export function cellPlace(cell: number): { row: number; column: number } {
  const onSheet = cellOnSheet(cell);
  return {
    row: Math.ceil(onSheet / LabelSheet.columns),
    column: ((onSheet - 1) % LabelSheet.columns) + 1,
  };
}
