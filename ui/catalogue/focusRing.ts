import { FOCUS_RING } from "../core/ui/styles";

// The kit's ring turns the outline style off and never back on for keyboard focus (Tailwind 4
// keeps "outline-none" in force), so the pickers name the style for focus-visible themselves.
export const OUTLINE_STYLE = "focus-visible:outline-solid";

export const FOCUS = `${FOCUS_RING} ${OUTLINE_STYLE}`;
