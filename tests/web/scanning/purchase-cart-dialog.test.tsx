// The dialog's camera start and its finishing button, with a scripted host and camera.
import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Member } from '../../../web/data/types';
import { PurchaseCartDialog } from '../../../web/scanning/PurchaseCartDialog';
import { installMockHost, removeMockHost, type MockHost } from '../support/mock-host';

const members = [
  { id: 1, code: 'MBR-1', first_name: 'Avi', last_name: 'Cohen', phone: null, email: null } as Member,
];

function renderDialog() {
  return render(
    <PurchaseCartDialog
      isOpen
      onClose={vi.fn()}
      members={members}
      mitzvot={[]}
      onSave={vi.fn(async () => undefined)}
      onPriceChange={vi.fn()}
      weekNumber={12}
      year={2026}
    />,
  );
}

function installCamera(getUserMedia: () => Promise<MediaStream>) {
  Object.defineProperty(navigator, 'mediaDevices', {
    configurable: true,
    value: { getUserMedia: vi.fn(getUserMedia), enumerateDevices: vi.fn(async () => []) },
  });
}

describe('purchase cart dialog', () => {
  let host: MockHost;
  beforeEach(() => {
    host = installMockHost();
    host.answer('reset_camera_permissions', "הרשאות המצלמה אושרו! לחץ שוב על 'אפשר'.");
    host.answer('plugin:sql|load', 'sqlite:deveror.db');
    host.answer('plugin:sql|select', []);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });
  afterEach(() => {
    removeMockHost();
    localStorage.clear();
    vi.restoreAllMocks();
    Reflect.deleteProperty(navigator, 'mediaDevices');
  });

  it('opens with the camera running when it worked before', async () => {
    localStorage.setItem('camera_permission_granted', 'true');
    installCamera(async () => ({ getTracks: () => [] }) as unknown as MediaStream);
    renderDialog();
    await act(async () => undefined);
    expect(screen.queryByText('יש לאשר גישה למצלמה')).toBeNull();
    expect(navigator.mediaDevices.getUserMedia).toHaveBeenCalled();
  });

  it('a camera that cannot be found is refused with its text; the reset asks again', async () => {
    localStorage.setItem('camera_permission_granted', 'true');
    installCamera(async () => {
      throw Object.assign(new Error('none'), { name: 'NotFoundError' });
    });
    renderDialog();
    await act(async () => undefined);
    expect(screen.getByText('הגישה למצלמה נדחתה'), 'the scanner failed').toBeTruthy();
    await act(async () => fireEvent.click(screen.getByText('נסה שוב')));
    expect(host.calls.map(([cmd]) => cmd)).toContain('reset_camera_permissions');
    expect(screen.getByText('לא נמצאה מצלמה במחשב.')).toBeTruthy();
    expect(localStorage.getItem('camera_permission_granted')).toBeNull();
    await act(async () => fireEvent.click(screen.getByText('אפס הרשאות')));
    expect(screen.getByText('יש לאשר גישה למצלמה')).toBeTruthy();
    expect(screen.getByText("הרשאות המצלמה אושרו! לחץ שוב על 'אפשר'.")).toBeTruthy();
  });

  it('serves a member without an e-mail address but offers no summary', async () => {
    renderDialog();
    fireEvent.change(screen.getAllByPlaceholderText('1, 2, 3...')[0]!, { target: { value: '1' } });
    expect((screen.getAllByPlaceholderText('הקלד שם...')[0] as HTMLInputElement).value).toBe('Avi Cohen');
    await act(async () => fireEvent.click(screen.getByText('בחר')));
    expect(screen.getByText('Avi Cohen')).toBeTruthy();
    const finish = screen.getByText('שמור ושלח הודעה').closest('button')!;
    expect(finish.disabled).toBe(true);
    expect(finish.title).toBe('למתפלל אין כתובת מייל');
  });
});
