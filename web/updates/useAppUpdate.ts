import { useState } from 'react';
import type { UpdateInfo } from './update-types';

export interface AppUpdateState {
  updateAvailable: boolean;
  updateInfo: UpdateInfo | null;
}

// The update state of the frame. The check against the vendor service comes with the update
// service; until then nothing is offered.
export function useAppUpdate(isSignedIn: boolean): AppUpdateState {
  const [updateInfo] = useState<UpdateInfo | null>(null);
  void isSignedIn;
  return { updateAvailable: updateInfo?.available ?? false, updateInfo };
}
