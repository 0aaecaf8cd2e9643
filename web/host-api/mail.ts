// The host's Gmail send command.
import { invoke } from './invoke';

export interface GmailSendArgs {
  accessToken: string;
  toEmail: string;
  toName: string;
  subject: string;
  /** HTML or plain text. */
  body: string;
  fromEmail: string;
  fromName: string;
}

/** Resolves with "Email sent successfully!"; rejects with the host's error text. */
export function sendEmailGmail(args: GmailSendArgs): Promise<string> {
  return invoke<string>('send_email_gmail', { ...args });
}
