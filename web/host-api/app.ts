// Facts about the running application.
import { invoke } from './invoke';
import { appCommands } from './plugin-args';

export function getVersion(): Promise<string> {
  return invoke<string>(appCommands.version);
}

export function getName(): Promise<string> {
  return invoke<string>(appCommands.name);
}

export function getIdentifier(): Promise<string> {
  return invoke<string>(appCommands.identifier);
}
