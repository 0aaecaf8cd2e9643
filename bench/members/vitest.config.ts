// The members benchmark (scripts/bench-members); not part of the test run.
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
  esbuild: { jsx: 'automatic' },
  test: {
    root: resolve(__dirname, '../..'),
    include: ['bench/members/*.bench.tsx'],
    environment: 'jsdom',
    setupFiles: ['tests/web/setup.ts'],
    env: { TZ: 'Asia/Jerusalem' },
    testTimeout: 1_800_000,
    hookTimeout: 600_000,
  },
});
