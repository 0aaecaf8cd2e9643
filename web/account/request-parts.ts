// Pieces every request to the vendor's service is built from.
import { buildSettings } from '../config/build-settings';
import type { ServiceAnswer } from './transport';

export const SYNC_TIMEOUT_MS = 30_000;
export const UPDATE_CHECK_TIMEOUT_MS = 5_000;

/** The service address of `path` (relative to the API root, with its query). */
export function serviceUrl(path: string): string {
  return `${buildSettings.apiBaseUrl}/${path}`;
}

export const JSON_TYPE = { 'Content-Type': 'application/json' } as const;

export function bearer(token: string): Record<string, string> {
  return { Authorization: `Bearer ${token}` };
}

export type AnswerObject = Record<string, unknown>;

/** The body as a JSON object; text that is not JSON throws (a transport failure). */
export async function readJson(answer: ServiceAnswer): Promise<AnswerObject> {
  const parsed = JSON.parse(await answer.text()) as unknown;
  return parsed !== null && typeof parsed === 'object' && !Array.isArray(parsed)
    ? (parsed as AnswerObject)
    : {};
}

/** The answer's own `error` text, else the fallback. */
export function errorOf(answer: AnswerObject, fallback: string): string {
  return typeof answer.error === 'string' && answer.error !== '' ? answer.error : fallback;
}

export function isPresent(value: unknown): boolean {
  return value !== undefined && value !== null && value !== '';
}
