// A line icon on a 24 by 24 grid, drawn in the current text colour. Without a size the
// stylesheet sizes it.
import type { ReactNode } from 'react';

export interface LineIconProps {
  children: ReactNode;
  className?: string;
  size?: number;
}

export function LineIcon({ children, className, size }: LineIconProps) {
  return (
    <svg
      className={className}
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={2}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      {children}
    </svg>
  );
}
