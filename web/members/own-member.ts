// The signed-in user's own member: matched by full name and e-mail, else by name, else by mail.
import type { AccountUser } from '../account/types';
import { fullName } from '../data/member-name';
import type { Member } from '../data/types';

type UserIdentity = Pick<AccountUser, 'contact_name' | 'email'>;

const folded = (text: string | null | undefined): string => (text ?? '').toLowerCase().trim();

export function findOwnMember<T extends Member>(members: readonly T[], user: UserIdentity | null): T | null {
  if (!user) return null;
  const userName = folded(user.contact_name);
  const userMail = folded(user.email);
  const nameOf = (m: Member) => folded(fullName(m));
  const mailOf = (m: Member) => folded(m.email);
  const sameName = (m: Member) => userName !== '' && nameOf(m) === userName;
  const sameMail = (m: Member) => userMail !== '' && mailOf(m) === userMail;
  return (
    members.find((m) => sameName(m) && sameMail(m)) ??
    members.find(sameName) ??
    members.find(sameMail) ??
    null
  );
}

/** The list with the own member first; the others keep their order. */
export function pinFirst<T>(list: readonly T[], own: T | null): T[] {
  if (own === null || !list.includes(own)) return [...list];
  return [own, ...list.filter((item) => item !== own)];
}
