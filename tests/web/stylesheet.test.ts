import { readFileSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';

const stylesDir = resolve(__dirname, '../../web/styles');
const read = (name: string) => readFileSync(resolve(stylesDir, name), 'utf8');

function declaredTokens(css: string): Map<string, string> {
  const tokens = new Map<string, string>();
  for (const match of css.matchAll(/(--[\w-]+)\s*:\s*([^;]+);/g)) {
    tokens.set(match[1]!, match[2]!.replace(/\s+/g, ' ').trim().toLowerCase());
  }
  return tokens;
}

describe('shared stylesheet', () => {
  it('assembles its blocks in cascade order', () => {
    const imports = [...read('index.css').matchAll(/@import '\.\/([\w-]+\.css)';/g)].map((m) => m[1]);
    const shared = ['fonts.css', 'toasts.css', 'frame.css', 'tokens.css', 'base.css', 'utilities.css', 'narrow-touch.css'];
    expect(imports.filter((name) => shared.includes(name))).toEqual(shared);
    // The screens' own sheets stand between the toasts and the frame.
    const screens = imports.filter((name) => !shared.includes(name));
    for (const name of screens) {
      expect(imports.indexOf(name)).toBeGreaterThan(imports.indexOf('toasts.css'));
      expect(imports.indexOf(name)).toBeLessThan(imports.indexOf('frame.css'));
    }
  });

  it('ships Heebo 300 to 900 from the package and loads nothing from outside', () => {
    const weights = [...read('fonts.css').matchAll(/@import '@fontsource\/heebo\/(\d+)\.css';/g)].map(
      (m) => m[1],
    );
    expect(weights).toEqual(['300', '400', '500', '600', '700', '800', '900']);
    for (const file of readdirSync(stylesDir)) {
      expect(read(file), file).not.toMatch(/https?:|\/\//);
    }
  });

  const tokens = declaredTokens(read('tokens.css'));

  it.each([
    ['--blue-50', '#eff6ff'],
    ['--blue-500', '#3b82f6'],
    ['--blue-900', '#1e3a8a'],
    ['--yellow-600', '#d97706'],
    ['--gray-50', '#f9fafb'],
    ['--gray-900', '#111827'],
    ['--success', '#10b981'],
    ['--warning-light', '#fef3c7'],
    ['--error', '#ef4444'],
    ['--info-light', '#dbeafe'],
    ['--color-primary', 'var(--blue-600)'],
    ['--color-primary-hover', 'var(--blue-700)'],
    ['--color-background', 'var(--gray-50)'],
    ['--color-surface', '#ffffff'],
    ['--color-text-muted', 'var(--gray-400)'],
    ['--spacing-xs', '4px'],
    ['--spacing-2xl', '48px'],
    ['--radius-sm', '6px'],
    ['--radius-xl', '14px'],
    ['--radius-full', '9999px'],
    ['--shadow-sm', '0 1px 2px 0 rgba(0, 0, 0, 0.05)'],
    ['--shadow-xl', '0 20px 25px -5px rgba(0, 0, 0, 0.1), 0 10px 10px -5px rgba(0, 0, 0, 0.04)'],
    [
      '--font-family',
      "-apple-system, blinkmacsystemfont, 'segoe ui', roboto, 'helvetica neue', arial, sans-serif",
    ],
    ['--font-family-hebrew', "'heebo', var(--font-family)"],
    ['--font-size-md', '16px'],
    ['--font-size-3xl', '30px'],
    ['--font-weight-semibold', '600'],
    ['--transition-fast', '0.15s ease'],
    ['--transition-slow', '0.3s ease'],
    ['--z-modal-backdrop', '900'],
    ['--z-tooltip', '1100'],
  ])('defines %s as %s', (name, value) => {
    expect(tokens.get(name)).toBe(value);
  });

  it('defines every scale step the design names, and only those', () => {
    const steps = (scale: string) =>
      [...tokens.keys()].filter((t) => t.startsWith(`--${scale}-`)).map((t) => Number(t.split('-').pop()));
    const full = [50, 100, 200, 300, 400, 500, 600, 700, 800, 900];
    expect(steps('blue')).toEqual(full);
    expect(steps('gray')).toEqual(full);
    expect(steps('yellow')).toEqual([50, 100, 200, 400, 500, 600]);
    for (const size of ['xs', 'sm', 'md', 'lg', 'xl', '2xl', '3xl']) {
      expect(tokens.has(`--font-size-${size}`), size).toBe(true);
    }
  });

  it('defines the animations and the width thresholds as maximum widths', () => {
    const all = readdirSync(stylesDir).map(read).join('\n');
    for (const name of ['spin', 'toastSlideIn', 'toastProgress']) {
      expect(all).toContain(`@keyframes ${name} `);
    }
    expect(read('toasts.css')).toContain('@media (max-width: 480px)');
    expect(read('narrow-touch.css')).toContain('@media (max-width: 768px)');
  });
});
