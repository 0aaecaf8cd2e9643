// The printer list and the chosen printer of a label screen. The list is read from the host once
// per page and kept; the choice starts from `choosePrinter` and a pick is remembered.
import { useEffect, useState } from 'react';
import { choosePrinter, hostAvailable, listPrinters, rememberPrinter, type Printer } from './printers';

let cachedPrinters: Printer[] | null = null;
let hostProbed = false;
let hostOk = false;

async function loadPrinters(keepForPage: boolean): Promise<Printer[]> {
  if (keepForPage && cachedPrinters !== null && hostProbed) return cachedPrinters;
  hostProbed = true;
  hostOk = hostAvailable();
  let printers: Printer[] = [];
  if (hostOk) {
    try {
      printers = await listPrinters();
      console.log('System printers:', printers);
    } catch (error) {
      console.error('Failed to load printers:', error);
    }
  }
  cachedPrinters = printers;
  return printers;
}

/** `keepForPage`: read the list once per page (else once per mount of the calling screen). */
export function usePrinterChoice(keepForPage = true) {
  const [printers, setPrinters] = useState<Printer[]>([]);
  const [chosen, setChosen] = useState('');
  const [loading, setLoading] = useState(true);
  const [host, setHost] = useState(false);

  useEffect(() => {
    let live = true;
    loadPrinters(keepForPage)
      .then((list) => {
        if (!live) return;
        setPrinters(list);
        setHost(hostOk);
        setChosen(choosePrinter(list) ?? '');
      })
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- once per mount
  }, []);

  const pick = (name: string) => {
    rememberPrinter(name);
    setChosen(name);
  };

  return { printers, chosen, loading, host, pick };
}

/** Forgets the page-wide printer list (tests start each case from a fresh page). */
export function resetPrinterCache(): void {
  cachedPrinters = null;
  hostProbed = false;
  hostOk = false;
}
