import { useTranslation } from 'react-i18next';
import { GridIcon, ListIcon, SearchIcon, SortIcon } from './icons';

export type ViewMode = 'grid' | 'list';

export interface RecordsToolbarProps<F extends string> {
  search: string;
  onSearch: (text: string) => void;
  placeholder: string;
  filters: { id: F; label: string }[];
  filter: F;
  onFilter: (filter: F) => void;
  viewMode: ViewMode;
  onViewMode: (mode: ViewMode) => void;
}

/** Search box, filter buttons, grid/list toggle and the sort button (which has no action). */
export function RecordsToolbar<F extends string>(props: RecordsToolbarProps<F>) {
  const { t } = useTranslation();
  return (
    <div className="records-toolbar">
      <div className="records-search">
        <SearchIcon className="records-search-icon" />
        <input
          type="text"
          value={props.search}
          placeholder={props.placeholder}
          onChange={(event) => props.onSearch(event.target.value)}
        />
      </div>
      <div className="records-filters">
        {props.filters.map((item) => (
          <button
            key={item.id}
            type="button"
            className={`records-filter-btn${props.filter === item.id ? ' active' : ''}`}
            onClick={() => props.onFilter(item.id)}
          >
            {item.label}
          </button>
        ))}
      </div>
      <div className="records-view-toggle">
        <button
          type="button"
          className={`view-btn${props.viewMode === 'grid' ? ' active' : ''}`}
          onClick={() => props.onViewMode('grid')}
          aria-label="grid"
        >
          <GridIcon />
        </button>
        <button
          type="button"
          className={`view-btn${props.viewMode === 'list' ? ' active' : ''}`}
          onClick={() => props.onViewMode('list')}
          aria-label="list"
        >
          <ListIcon />
        </button>
      </div>
      <button type="button" className="records-sort-btn">
        <SortIcon />
        <span>{t('common.sort')}</span>
      </button>
    </div>
  );
}
