// A small but complete PDF of a label job: one A4 page per sheet of 4 by 8 labels, each placed
// label drawn as its frame with its code and serial number. Cell 1 is at the top right and
// cells run right to left, row by row; cell n of a job lies on sheet ceil(n / 32).
const MM = 72 / 25.4;
const SHEET = {
  width: 210,
  height: 297,
  labelWidth: 52.5,
  labelHeight: 35,
  columns: 4,
  rows: 8,
  top: 5,
};
const PER_SHEET = SHEET.columns * SHEET.rows;

const pt = (mm) => (mm * MM).toFixed(2);
// Helvetica has no Hebrew glyphs: the frame carries the ASCII code, anything else becomes "?".
const pdfText = (s) =>
  String(s)
    .replace(/[^\x20-\x7e]/g, '?')
    .replace(/[\\()]/g, (c) => `\\${c}`);

function cellBox(cell) {
  const row = Math.ceil(cell / SHEET.columns);
  const fromRight = ((cell - 1) % SHEET.columns) + 1;
  const left = SHEET.width - fromRight * SHEET.labelWidth;
  const bottom = SHEET.height - SHEET.top - row * SHEET.labelHeight;
  return { left, bottom };
}

function pageContent(items) {
  const lines = ['0.5 w'];
  for (const item of items) {
    const { left, bottom } = cellBox(((item.position - 1) % PER_SHEET) + 1);
    lines.push(
      `${pt(left + 2)} ${pt(bottom + 2)} ${pt(SHEET.labelWidth - 4)} ${pt(SHEET.labelHeight - 4)} re S`,
    );
    lines.push(`BT /F1 11 Tf ${pt(left + 5)} ${pt(bottom + 22)} Td (${pdfText(item.code)}) Tj ET`);
    lines.push(
      `BT /F1 8 Tf ${pt(left + 5)} ${pt(bottom + 8)} Td (#${pdfText(item.serialNumber)}) Tj ET`,
    );
  }
  return lines.join('\n');
}

/** The PDF bytes for items that carry `position` (from 1), `code` and `serialNumber`. */
export function labelSheetPdf(items) {
  const sheets = Math.max(1, ...items.map((i) => Math.ceil(i.position / PER_SHEET)));
  const objects = []; // object number n is objects[n - 1]
  objects.push('<< /Type /Catalog /Pages 2 0 R >>');
  objects.push(''); // the page tree, filled in once the pages are numbered
  objects.push('<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>');
  const pageRefs = [];
  for (let sheet = 1; sheet <= sheets; sheet++) {
    const onSheet = items.filter((i) => Math.ceil(i.position / PER_SHEET) === sheet);
    const content = pageContent(onSheet);
    objects.push(
      `<< /Length ${Buffer.byteLength(content, 'latin1')} >>\nstream\n${content}\nendstream`,
    );
    const contentRef = objects.length;
    objects.push(
      `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ${pt(SHEET.width)} ${pt(SHEET.height)}] ` +
        `/Resources << /Font << /F1 3 0 R >> >> /Contents ${contentRef} 0 R >>`,
    );
    pageRefs.push(`${objects.length} 0 R`);
  }
  objects[1] = `<< /Type /Pages /Kids [${pageRefs.join(' ')}] /Count ${sheets} >>`;

  let out = '%PDF-1.4\n';
  const offsets = [];
  objects.forEach((body, i) => {
    offsets.push(Buffer.byteLength(out, 'latin1'));
    out += `${i + 1} 0 obj\n${body}\nendobj\n`;
  });
  const xrefAt = Buffer.byteLength(out, 'latin1');
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const offset of offsets) out += `${String(offset).padStart(10, '0')} 00000 n \n`;
  out += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xrefAt}\n%%EOF\n`;
  return Buffer.from(out, 'latin1');
}
