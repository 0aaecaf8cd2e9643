// @vitest-environment node
// The release build's outside addresses: the calendar lookup reaches a real service, and the
// page's default and the host's (policy, HTTP scope) agree.
import { readFileSync } from 'node:fs';
import { describe, expect, it, vi } from 'vitest';

describe('release build settings', () => {
  it('looks up the weekly portions at the public calendar service, page and host alike', async () => {
    vi.stubEnv('TAMRODEL_CALENDAR_API_BASE', undefined as unknown as string);
    const config = (await import('../../vite.config')).default as { define: Record<string, string> };
    const page = JSON.parse(config.define.__TAMRODEL_BUILD_SETTINGS__) as { calendarApiBase: string };
    expect(page.calendarApiBase).toBe('https://www.sefaria.org');
    const cmake = readFileSync('CMakeLists.txt', 'utf8');
    expect(cmake).toContain(`set(_calendar_api "${page.calendarApiBase}")`);
    vi.unstubAllEnvs();
  });

  it('sends through the real transactional e-mail web API, page and host alike', async () => {
    vi.stubEnv('TAMRODEL_EMAIL_API_BASE', undefined as unknown as string);
    vi.resetModules();
    const config = (await import('../../vite.config')).default as { define: Record<string, string> };
    const page = JSON.parse(config.define.__TAMRODEL_BUILD_SETTINGS__) as { emailApiBase: string };
    expect(page.emailApiBase).toBe('https://api.resend.com');
    expect(readFileSync('CMakeLists.txt', 'utf8')).toContain(`set(_email_api "${page.emailApiBase}")`);
    vi.unstubAllEnvs();
  });
});
