import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// The whole suite runs in parallel on a shared machine: queries that wait for the page get more
// than the library's default second before they give up.
configure({ asyncUtilTimeout: 5000 });

// Unmount what each test rendered.
afterEach(() => cleanup());
