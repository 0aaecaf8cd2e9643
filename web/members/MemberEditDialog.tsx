import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { Member } from '../data/types';
import { updateMemberSync } from '../sync/records-sync';
import { MailIcon } from './icons';
import { Modal, ModalButtons } from './Modal';
import { readChannels, toggleChannel, writeChannels, type Channel } from './notification-channels';

export interface MemberEditDialogProps {
  member: Member;
  onClose: () => void;
  onSaved: () => void;
}

export function MemberEditDialog({ member, onClose, onSaved }: MemberEditDialogProps) {
  const { t } = useTranslation();
  const [firstName, setFirstName] = useState(member.first_name ?? '');
  const [lastName, setLastName] = useState(member.last_name ?? '');
  const [phone, setPhone] = useState(member.phone ?? '');
  const [email, setEmail] = useState(member.email ?? '');
  const [notes, setNotes] = useState(member.notes ?? '');
  const [channels, setChannels] = useState(() => readChannels(member.notification_preferences));

  const save = async () => {
    if (firstName.trim() === '' || lastName.trim() === '') {
      alert(t('members.messages.enterNames'));
      return;
    }
    try {
      await updateMemberSync(
        member.id,
        firstName.trim(),
        lastName.trim(),
        phone.trim(),
        email.trim(),
        notes.trim(),
        writeChannels(channels),
      );
      onSaved();
    } catch (error) {
      console.error('Error updating member:', error);
    }
  };

  const option = (channel: Channel, label: ReactNode) => {
    const selected = channels.includes(channel);
    return (
      <button
        type="button"
        className={`channel-option${selected ? ' selected' : ''}`}
        onClick={() => setChannels((current) => toggleChannel(current, channel))}
      >
        <span className="channel-box">{selected ? '✓' : ''}</span>
        {label}
      </button>
    );
  };

  return (
    <Modal
      title={t('members.edit.title')}
      onClose={onClose}
      className="edit-modal"
      footer={<ModalButtons submitText={t('common.saveChanges')} onSubmit={() => void save()} onCancel={onClose} />}
    >
      <p className="edit-code-notice">{t('members.edit.qrCodeFixed', { code: member.code })}</p>
      <div className="edit-row-pair">
        <label className="edit-field">
          <span>{t('members.create.firstName')} *</span>
          <input name="firstName" value={firstName} onChange={(e) => setFirstName(e.target.value)} />
        </label>
        <label className="edit-field">
          <span>{t('members.create.lastName')} *</span>
          <input name="lastName" value={lastName} onChange={(e) => setLastName(e.target.value)} />
        </label>
      </div>
      <label className="edit-field">
        <span>{t('members.create.phone')}</span>
        <input name="phone" type="tel" dir="ltr" value={phone} onChange={(e) => setPhone(e.target.value)} />
      </label>
      <label className="edit-field">
        <span>{t('members.create.email')}</span>
        <input name="email" type="email" dir="ltr" value={email} onChange={(e) => setEmail(e.target.value)} />
      </label>
      <div className="edit-field">
        <span>{t('members.create.notificationPrefs')}</span>
        <div className="channel-options">
          {option(
            'email',
            <>
              <MailIcon />
              {t('common.email')}
            </>,
          )}
          {option('whatsapp', 'WhatsApp')}
          {option('sms', 'SMS')}
        </div>
      </div>
      <label className="edit-field">
        <span>{t('members.create.notes')}</span>
        <textarea name="notes" rows={3} value={notes} onChange={(e) => setNotes(e.target.value)} />
      </label>
    </Modal>
  );
}
