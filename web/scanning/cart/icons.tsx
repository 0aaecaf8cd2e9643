// The dialog's icons: plain glyphs.
const glyph = (text: string, className?: string) => (
  <span className={className ? `cart-icon ${className}` : 'cart-icon'} aria-hidden="true">
    {text}
  </span>
);

export const CameraIcon = () => glyph('📷', 'camera-icon');
export const CrossIcon = () => glyph('✕');
export const SaveIcon = () => glyph('💾');
export const PencilIcon = () => glyph('✎');
export const SwitchCameraIcon = () => glyph('🔄');
export const SwapIcon = () => glyph('⇄', 'title-switch-icon');
