// Outside links handed to the desktop's default program by the host.
import { invoke } from './invoke';
import { shellArgs, shellCommands } from './plugin-args';

/** Resolves once the desktop took the link; rejects with the host's text when it did not. */
export function openWithDesktop(url: string): Promise<void> {
  return invoke<void>(shellCommands.open, shellArgs.open(url));
}
