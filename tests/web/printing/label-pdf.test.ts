// The label PDF request against the vendor stand-in on loopback.
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { startStandIn, type VendorStandIn } from '../support/vendor-stand-in';

const settings = vi.hoisted(() => ({ apiBaseUrl: '' }));
vi.mock('../../../web/config/build-settings', () => ({ buildSettings: settings }));

const { generateLabelsPdf } = await import('../../../web/printing/label-pdf');

const item = (name: string, isMitzva = false) => ({ name, code: `C-${name}`, serialNumber: 1, isMitzva });

describe('generateLabelsPdf', () => {
  let service: VendorStandIn;
  beforeAll(async () => {
    service = await startStandIn(false);
    settings.apiBaseUrl = service.url;
  });
  afterAll(() => service.stop());
  beforeEach(() => {
    service.clearFailures();
    service.requests.length = 0;
    vi.spyOn(console, 'log').mockImplementation(() => {});
    vi.spyOn(console, 'error').mockImplementation(() => {});
  });

  it('sends each item at its cell: the start plus its index, or its move', async () => {
    const three = [item('a'), item('b'), item('c', true)];
    const cases: [number, Record<number, number> | undefined, number[]][] = [
      [31, undefined, [31, 32, 33]],
      [5, { 1: 20 }, [5, 20, 7]],
      [5, {}, [5, 6, 7]],
    ];
    for (const [start, moves, positions] of cases) {
      const pdf = await generateLabelsPdf(three, start, 'combined', moves);
      expect(new TextDecoder().decode(await pdf.slice(0, 5).arrayBuffer())).toBe('%PDF-');
      const sent = service.requests.at(-1)!;
      expect(sent.endpoint).toBe('generate-labels-pdf.php');
      expect(sent.headers.authorization).toBeUndefined();
      const body = sent.body as { items: { position: number }[]; startPosition: number; type: string };
      expect(body.items.map((i) => i.position)).toEqual(positions);
      expect(Object.keys(body)).toEqual(['items', 'startPosition', 'type']);
      expect(Object.keys(body.items[0])).toEqual(['name', 'code', 'serialNumber', 'isMitzva', 'position']);
    }
  });

  it('rejects every answer that is not a PDF with the service texts', async () => {
    const cases: [Parameters<VendorStandIn['failNext']>[0], string][] = [
      [{ status: 500, body: 'broken', contentType: 'text/plain' }, 'Server PDF generation failed: 500 Internal Server Error'],
      [{ status: 200, body: { error: 'אין פריטים' } }, 'אין פריטים'],
      [{ status: 200, body: {} }, 'Unknown server error'],
      [{ status: 200, body: '<html>maintenance</html>' }, 'Server PDF generation failed: the answer was not a PDF'],
      [{ status: 200, body: null, contentType: 'application/pdf' }, 'Server PDF generation failed: the answer was not a PDF'],
    ];
    for (const [rule, message] of cases) {
      service.failNext({ path: 'generate-labels-pdf.php', ...rule });
      await expect(generateLabelsPdf([item('a')], 1, 'members')).rejects.toThrow(message);
    }
  });

  it('gives up on a service that does not answer', async () => {
    service.failNext({ path: 'generate-labels-pdf.php', mode: 'hang' });
    await expect(generateLabelsPdf([item('a')], 1, 'members', undefined, 200)).rejects.toThrow();
  });
});
