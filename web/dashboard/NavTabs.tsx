// The bar of the dashboard's five tabs, with the count badges of members and mitzvot.
import type { ReactNode } from 'react';
import type { DashboardTab } from '../frame/frame-types';
import { ChartIcon, DocumentIcon, HouseIcon, PeopleIcon, PrinterIcon } from '../widgets/icons';

export interface NavTabsProps {
  activeTab: DashboardTab;
  onTabChange: (tab: DashboardTab) => void;
  membersCount?: number;
  mitzvotCount?: number;
}

export function NavTabs({ activeTab, onTabChange, membersCount, mitzvotCount }: NavTabsProps) {
  const tabs: { id: DashboardTab; label: string; icon: ReactNode; badge?: number }[] = [
    { id: 'home', label: 'דף הבית', icon: <HouseIcon /> },
    { id: 'members', label: 'מתפללים', icon: <PeopleIcon />, badge: membersCount },
    { id: 'mitzvot', label: 'מצוות', icon: <DocumentIcon />, badge: mitzvotCount },
    { id: 'print', label: 'הדפסת מדבקות', icon: <PrinterIcon /> },
    { id: 'archive', label: 'ארכיון', icon: <ChartIcon /> },
  ];
  return (
    <div className="nav-tabs-container">
      <nav className="nav-tabs">
        {tabs.map((tab) => (
          <button
            key={tab.id}
            type="button"
            className={`nav-tab${tab.id === activeTab ? ' active' : ''}`}
            onClick={() => onTabChange(tab.id)}
          >
            {tab.icon}
            {tab.label}
            {tab.badge !== undefined ? <span className="nav-tab-badge">{tab.badge}</span> : null}
          </button>
        ))}
      </nav>
    </div>
  );
}
