// The printer list from the host and the printer choice that every label screen shares.
import { invoke, isInsideHost } from '../host-api/invoke';
import { plainStorage } from '../host-api/local-storage';
import { printCommands } from '../host-api/plugin-args';

export interface Printer {
  name: string;
  is_default: boolean;
}

export const SELECTED_PRINTER_KEY = 'selectedPrinter';

/** Whether the host's commands can be called; said once on the console when they cannot. */
export function hostAvailable(): boolean {
  if (isInsideHost()) return true;
  console.log('Host interface is not available: printing is unavailable');
  return false;
}

/** The system's printers in their order; an empty list on any failure. */
export async function listPrinters(): Promise<Printer[]> {
  if (!isInsideHost()) return [];
  try {
    return await invoke<Printer[]>(printCommands.listPrinters);
  } catch (error) {
    console.error('Failed to get printers:', error);
    return [];
  }
}

/** The printer to preselect: the remembered one when listed, else the default, else the first. */
export function choosePrinter(printers: Printer[]): string | undefined {
  const stored = plainStorage()?.getItem(SELECTED_PRINTER_KEY);
  if (stored !== null && stored !== undefined && printers.some((p) => p.name === stored)) {
    return stored;
  }
  return (printers.find((p) => p.is_default) ?? printers[0])?.name;
}

/** The user picked a printer: remembered for every label screen. */
export function rememberPrinter(name: string): void {
  plainStorage()?.setItem(SELECTED_PRINTER_KEY, name);
}
