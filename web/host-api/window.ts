// The calls the page makes on its own window.
import { invoke } from './invoke';
import { windowArgs, windowCommands } from './plugin-args';

export const MAIN_WINDOW_LABEL = 'main';

export interface AppWindow {
  readonly label: string;
  minimize(): Promise<void>;
  maximize(): Promise<void>;
  unmaximize(): Promise<void>;
  isMaximized(): Promise<boolean>;
  close(): Promise<void>;
  /** Lets the window manager move the window with the mouse until the button is released. */
  startDragging(): Promise<void>;
}

export function getWindow(label: string = MAIN_WINDOW_LABEL): AppWindow {
  const args = windowArgs.label(label);
  const call = async (cmd: string): Promise<void> => {
    await invoke(cmd, args);
  };
  return {
    label,
    minimize: () => call(windowCommands.minimize),
    maximize: () => call(windowCommands.maximize),
    unmaximize: () => call(windowCommands.unmaximize),
    isMaximized: () => invoke<boolean>(windowCommands.isMaximized, args),
    close: () => call(windowCommands.close),
    startDragging: () => call(windowCommands.startDragging),
  };
}

export function getCurrentWindow(): AppWindow {
  return getWindow(MAIN_WINDOW_LABEL);
}
