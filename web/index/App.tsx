import { useEffect, useState } from 'react';
import { invoke, isInsideHost } from '../host-api/invoke';

// Start-up root: opens the local database through the host.
export function App() {
  const [status, setStatus] = useState<'loading' | 'ready' | 'error'>('loading');

  useEffect(() => {
    if (!isInsideHost()) {
      setStatus('error');
      return;
    }
    invoke<string>('plugin:sql|load', { db: 'sqlite:deveror.db' }).then(
      () => setStatus('ready'),
      () => setStatus('error'),
    );
  }, []);

  return <main data-status={status} className="app-root" />;
}
