// The dialog's side of the camera: a permission state remembered in local storage once the
// camera opened, the request that asks the host and probes the camera, and the reset.
import { useCallback, useState } from 'react';
import { invoke } from '../../host-api/invoke';
import { plainStorage } from '../../host-api/local-storage';
import type { StatusKind } from './types';

export type CameraPermission = 'pending' | 'granted' | 'denied';

export const CAMERA_GRANTED_KEY = 'camera_permission_granted';
export const RESET_CAMERA_COMMAND = 'reset_camera_permissions';

function storedGrant(): boolean {
  return plainStorage()?.getItem(CAMERA_GRANTED_KEY) === 'true';
}

export function probeFailureText(error: unknown): string {
  const name = error instanceof Error || error instanceof DOMException ? error.name : '';
  const message = error instanceof Error || error instanceof DOMException ? error.message : String(error);
  switch (name) {
    case 'NotAllowedError':
      return 'גישה למצלמה נדחתה. לחץ על "אפס הרשאות" ונסה שוב.';
    case 'NotFoundError':
      return 'לא נמצאה מצלמה במחשב.';
    case 'NotReadableError':
      return 'המצלמה בשימוש על ידי תוכנה אחרת.';
    default:
      return `שגיאת מצלמה: ${message}`;
  }
}

export function useCameraPermission(setStatusText: (kind: StatusKind, text: string) => void) {
  const [permission, setPermission] = useState<CameraPermission>(() => (storedGrant() ? 'granted' : 'pending'));

  const requestCameraAccess = useCallback(async () => {
    if (!navigator.mediaDevices?.getUserMedia) {
      console.error('getUserMedia not supported');
      setPermission('denied');
      setStatusText('error', 'ממשק המצלמה אינו זמין במערכת');
      return;
    }
    try {
      await invoke(RESET_CAMERA_COMMAND);
    } catch (error) {
      console.error('reset_camera_permissions failed:', error);
    }
    try {
      const probe = await navigator.mediaDevices.getUserMedia({
        video: { facingMode: 'environment', width: { ideal: 1280 }, height: { ideal: 720 } },
      });
      probe.getTracks().forEach((track) => track.stop());
      setPermission('granted');
      plainStorage()?.setItem(CAMERA_GRANTED_KEY, 'true');
      setStatusText('error', '');
    } catch (error) {
      console.error('Camera permission denied:', error);
      setPermission('denied');
      plainStorage()?.removeItem(CAMERA_GRANTED_KEY);
      setStatusText('error', probeFailureText(error));
    }
  }, [setStatusText]);

  const resetCameraAccess = useCallback(async () => {
    try {
      const answer = await invoke(RESET_CAMERA_COMMAND);
      setStatusText('error', '');
      setStatusText('success', String(answer));
    } catch (error) {
      setStatusText('error', String(error));
    } finally {
      plainStorage()?.removeItem(CAMERA_GRANTED_KEY);
      setPermission('pending');
    }
  }, [setStatusText]);

  /** The scanner could not start its camera; the stored grant stays. */
  const scannerFailed = useCallback(() => setPermission('denied'), []);

  return { permission, requestCameraAccess, resetCameraAccess, scannerFailed };
}
