import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { initTranslations } from '../frame/i18n';
import { notePageRestart } from '../frame/page-restart';
import '../styles/index.css';
import { App } from './App';

notePageRestart();
initTranslations();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
