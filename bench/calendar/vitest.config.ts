// The calendar and archive benchmark (scripts/bench-calendar); not part of the test run.
import { resolve } from 'node:path';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  define: {
    __TAMRODEL_BUILD_SETTINGS__: JSON.stringify({
      apiBaseUrl: 'https://vendor-service-not-configured.invalid/api',
      registrationUrl: 'https://vendor-service-not-configured.invalid/#register',
      emailApiBase: 'https://email-api-not-configured.invalid',
      calendarApiBase: 'https://www.sefaria.org',
    }),
  },
  test: {
    root: resolve(__dirname, '../..'),
    include: ['bench/calendar/*.bench.ts'],
    environment: 'jsdom',
    env: { TZ: 'Asia/Jerusalem' },
    testTimeout: 1_800_000,
    hookTimeout: 600_000,
  },
});
