function base64url(text: string): string {
  const bytes = new TextEncoder().encode(text);
  const binary = Array.from(bytes, (byte) => String.fromCharCode(byte)).join("");
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

/** A bearer token of the usual three-part form; the signature is not checked by the client. */
export function makeToken(payload: object): string {
  return `${base64url('{"alg":"HS256","typ":"JWT"}')}.${base64url(JSON.stringify(payload))}.sig`;
}

export function tokenExpiringIn(seconds: number, nowMs: number = Date.now()): string {
  return makeToken({ sub: "1", exp: Math.floor(nowMs / 1000) + seconds });
}
