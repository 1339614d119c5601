// The "reduced-animations" preference of this device: the key, the class on the root element,
// and everyone in this window who follows it. Other windows are heard through storage events.

export const REDUCED_ANIMATIONS_KEY = "reduced-animations";
const REDUCED_ANIMATIONS_CLASS = "reduced-animations";

const listeners = new Set<() => void>();

export function readReducedAnimations(): boolean {
  try {
    return localStorage.getItem(REDUCED_ANIMATIONS_KEY) === "true";
  } catch {
    return false;
  }
}

export function showReducedAnimations(reduced: boolean): void {
  document.documentElement.classList.toggle(REDUCED_ANIMATIONS_CLASS, reduced);
}

export function writeReducedAnimations(reduced: boolean): void {
  try {
    localStorage.setItem(REDUCED_ANIMATIONS_KEY, reduced ? "true" : "false");
  } catch (error) {
    console.error("Failed to store the animation preference:", error);
  }
  showReducedAnimations(reduced);
  for (const listener of [...listeners]) listener();
}

export function subscribeReducedAnimations(listener: () => void): () => void {
  const onStorage = (event: StorageEvent) => {
    if (event.key === REDUCED_ANIMATIONS_KEY || event.key === null) listener();
  };
  listeners.add(listener);
  window.addEventListener("storage", onStorage);
  return () => {
    listeners.delete(listener);
    window.removeEventListener("storage", onStorage);
  };
}
