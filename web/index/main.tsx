import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { initTranslations } from '../frame/i18n';
import '../styles/index.css';
import { App } from './App';

initTranslations();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
