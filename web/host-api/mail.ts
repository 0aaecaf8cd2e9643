// The host's e-mail commands. Each answers its success text or rejects with the host's error
// text (a string).
import { invoke } from './invoke';
import { mailArgs, mailCommands, type EmailConfig, type EmailRequest, type GmailMessage } from './plugin-args';

export type { EmailConfig, EmailRequest, GmailMessage } from './plugin-args';

/** Resolves "Email sent successfully!". */
export function sendEmailGmail(message: GmailMessage): Promise<string> {
  return invoke<string>(mailCommands.sendGmail, mailArgs.gmail(message));
}

/** Sends a plain-text message through the SMTP relay; resolves "Email sent successfully!". */
export function sendEmailSmtp(config: EmailConfig, request: EmailRequest): Promise<string> {
  return invoke<string>(mailCommands.sendSmtp, mailArgs.send(config, request));
}

/** Logs in to the SMTP relay; resolves "Connection successful!". */
export function testEmailConnection(config: EmailConfig): Promise<string> {
  return invoke<string>(mailCommands.testSmtp, mailArgs.config(config));
}
