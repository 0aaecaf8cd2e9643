// A member's name as every screen and message shows it. Rows of the database spell the two
// parts first_name/last_name, the dashboard's and the archive's summaries firstName/lastName.
export type PersonName = { first_name: string; last_name: string } | { firstName: string; lastName: string };

function parts(person: PersonName): [string, string] {
  return 'first_name' in person ? [person.first_name, person.last_name] : [person.firstName, person.lastName];
}

/** First name, a blank, last name. */
export function fullName(person: PersonName): string {
  const [first, last] = parts(person);
  return `${first} ${last}`;
}

/** The first letter of the first name followed by the first letter of the last name; either may be missing. */
export function initials(person: PersonName): string {
  const [first, last] = parts(person);
  return (first ?? '').charAt(0) + (last ?? '').charAt(0);
}
