// Bearer tokens are three base64url parts; only the payload's `exp` claim is ever read here.
// Signatures are the backend's business.

export function decodeToken(token: string): unknown {
  const payload = token.split(".")[1];
  if (payload === undefined) throw new Error("Token has no payload");
  const base64 = payload.replace(/-/g, "+").replace(/_/g, "/");
  const bytes = Uint8Array.from(atob(base64), (char) => char.charCodeAt(0));
  const text = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  return JSON.parse(text);
}

export function isTokenExpired(token: string, nowMs: number = Date.now()): boolean {
  let payload: unknown;
  try {
    payload = decodeToken(token);
  } catch {
    return true;
  }
  if (typeof payload !== "object" || payload === null) return true;
  const exp = (payload as { exp?: unknown }).exp;
  if (exp === undefined || exp === null) return false;
  // A claim we cannot read as a time is no reason to trust the token.
  if (typeof exp !== "number" || !Number.isFinite(exp)) return true;
  return exp * 1000 < nowMs;
}
