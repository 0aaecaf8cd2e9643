// Addresses handed to the desktop's default handler (a web address opens in the browser).
import { invoke } from './invoke';
import { shellArgs, shellCommands } from './plugin-args';

export async function openWithDefaultHandler(path: string): Promise<void> {
  await invoke(shellCommands.open, shellArgs.open(path));
}

/** Resolves once the desktop took the link; rejects with the host's text when it did not. */
export const openWithDesktop = openWithDefaultHandler;
