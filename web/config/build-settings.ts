// Addresses of the outside services, fixed when the program is built.
export interface BuildSettings {
  apiBaseUrl: string;
  registrationUrl: string;
  emailApiBase: string;
  calendarApiBase: string;
  /** From address of mail through the e-mail web API when no sender is set. */
  emailDefaultSender: string;
}

declare const __TAMRODEL_BUILD_SETTINGS__: BuildSettings;

export const buildSettings: BuildSettings = __TAMRODEL_BUILD_SETTINGS__;
