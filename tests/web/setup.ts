import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// The find* queries wait this long: a busy machine (CI, or tests of several workers at once)
// can take more than the default second to settle a screen driven by the real SQL plugin.
configure({ asyncUtilTimeout: 5000 });

// Unmount what each test rendered.
afterEach(() => cleanup());
