export type ClientType = "windows" | "macos" | "linux" | "desktop" | "web";

/**
 * The client type sent as "X-Client-Type" and as the registration source.
 * A "win" inside "darwin" (the macOS kernel) must not make a Mac look like Windows, so "win" only
 * counts at the start of a word ("windows", "win64", "win32").
 */
export function clientTypeFor(inDesktopShell: boolean, userAgent: string | undefined): ClientType {
  if (!inDesktopShell) return "web";
  if (!userAgent) return "desktop";
  const agent = userAgent.toLowerCase();
  if (/\bwin/.test(agent)) return "windows";
  if (agent.includes("mac") || agent.includes("darwin")) return "macos";
  if (agent.includes("linux")) return "linux";
  return "desktop";
}
