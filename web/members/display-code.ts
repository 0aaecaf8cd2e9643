/** A card's code without the "MBR-" or "MTZ-" that older cards carry before the number. */
export function displayCode(code: string): string {
  return code.startsWith('MBR-') || code.startsWith('MTZ-') ? code.slice(4) : code;
}
