import { vi } from "vitest";

// Tests never leave the page; they look at where it would have gone.
export const replacePageLocation = vi.fn();
export const loadPageLocation = vi.fn();
export const currentPagePath = vi.fn(() => "/track");
