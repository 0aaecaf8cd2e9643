// The report-query benchmark (scripts/bench-reports); not part of the test run.
import { resolve } from 'node:path';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  define: {
    __TAMRODEL_BUILD_SETTINGS__: JSON.stringify({
      apiBaseUrl: 'https://vendor-service-not-configured.invalid/api',
      registrationUrl: 'https://vendor-service-not-configured.invalid/#register',
      emailApiBase: 'https://api.resend.com',
      calendarApiBase: 'https://www.sefaria.org',
    }),
  },
  test: {
    root: resolve(__dirname, '../..'),
    include: ['bench/reports/*.bench.ts'],
    environment: 'jsdom',
    env: { TZ: 'Asia/Jerusalem' },
    testTimeout: 1_800_000,
    hookTimeout: 600_000,
  },
});
