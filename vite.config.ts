import { resolve } from 'node:path';
import { defineConfig } from 'vitest/config';

// Build settings come from the CMake build (see CMakeLists.txt); plain `npm run build` uses
// the release placeholders.
const setting = (name: string, fallback: string): string => process.env[name] ?? fallback;

export default defineConfig({
  root: resolve(__dirname, 'web/index'),
  base: './',
  // Files served as they are: the host's plain error page.
  publicDir: resolve(__dirname, 'web/index/public'),
  define: {
    __TAMRODEL_BUILD_SETTINGS__: JSON.stringify({
      apiBaseUrl: setting('TAMRODEL_API_BASE_URL', 'https://vendor-service-not-configured.invalid/api'),
      registrationUrl: setting(
        'TAMRODEL_REGISTRATION_URL',
        'https://vendor-service-not-configured.invalid/#register',
      ),
      emailApiBase: setting('TAMRODEL_EMAIL_API_BASE', 'https://api.resend.com'),
      emailDefaultSender: setting('TAMRODEL_EMAIL_DEFAULT_SENDER', 'noreply@tamrodel.invalid'),
      calendarApiBase: setting('TAMRODEL_CALENDAR_API_BASE', 'https://www.sefaria.org'),
    }),
  },
  esbuild: { jsx: 'automatic' },
  build: {
    outDir: process.env.TAMRODEL_WEB_OUT_DIR ?? resolve(__dirname, 'web/dist'),
    emptyOutDir: true,
    assetsDir: 'assets',
    sourcemap: false,
    modulePreload: { polyfill: false },
  },
  test: {
    root: __dirname,
    environment: 'jsdom',
    setupFiles: ['tests/web/setup.ts'],
    // Everything runs in the office's own time zone; the week-numbering tests run again in a
    // zone behind UTC and in one 14 hours ahead of it.
    projects: [
      {
        extends: true,
        test: {
          name: 'web',
          include: ['tests/web/**/*.test.{ts,tsx}'],
          env: { TZ: 'Asia/Jerusalem' },
        },
      },
      ...['America/Los_Angeles', 'Pacific/Kiritimati'].map((zone) => ({
        extends: true as const,
        test: { name: zone, include: ['tests/web/data/week*.test.ts'], env: { TZ: zone } },
      })),
    ],
  },
});
