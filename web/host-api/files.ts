// Files the host fetches from the vendor service and hands to the desktop.
import { invoke } from './invoke';
import { fileArgs, fileCommands } from './plugin-args';

/** Saves the file at `url` (the vendor service only) under `filename`; answers its full path. */
export function downloadFile(url: string, filename: string): Promise<string> {
  return invoke<string>(fileCommands.download, fileArgs.download(url, filename));
}

/** Hands a file that `downloadFile` saved in this run to the desktop's default handler. */
export async function openFile(path: string): Promise<void> {
  await invoke(fileCommands.open, fileArgs.open(path));
}
