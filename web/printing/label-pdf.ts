// Stand-in for the label sheets: the item shape and the PDF request.
export interface LabelItem {
  name: string;
  code: string;
  serialNumber: number;
  isMitzva: boolean;
}

export type LabelJobType = 'members' | 'mitzvot' | 'combined';

export async function generateLabelsPdf(
  _items: LabelItem[],
  _startPosition: number,
  _type: LabelJobType,
  _positions?: Record<number, number>,
): Promise<Blob> {
  throw new Error('Server PDF generation failed: not available');
}
