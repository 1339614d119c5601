import { vi } from "vitest";

export interface SentRequest {
  url: string;
  /** The part after the API base, for example "areas/3/?force=true". */
  path: string;
  method: string;
  headers: Record<string, string>;
  body: unknown;
  signal: AbortSignal | undefined;
}

export type Responder = (request: SentRequest) => Response | Promise<Response>;

export const TEST_API_BASE = "http://backend.test/api/";

/** Replaces the global fetch; every request is recorded, its body parsed from JSON. */
export function installFakeFetch(responder: Responder): SentRequest[] {
  const sent: SentRequest[] = [];
  const fake = vi.fn((input: string | URL | Request, init: RequestInit = {}) => {
    const url = input instanceof Request ? input.url : String(input);
    const request: SentRequest = {
      url,
      path: url.startsWith(TEST_API_BASE) ? url.slice(TEST_API_BASE.length) : url,
      method: init.method ?? "GET",
      headers: { ...(init.headers as Record<string, string> | undefined) },
      body: typeof init.body === "string" ? (JSON.parse(init.body) as unknown) : undefined,
      signal: init.signal ?? undefined,
    };
    sent.push(request);
    return Promise.resolve(responder(request));
  });
  vi.stubGlobal("fetch", fake);
  return sent;
}

export function jsonResponse(body: unknown, status = 200, statusText = "OK"): Response {
  return new Response(JSON.stringify(body), {
    status,
    statusText,
    headers: { "Content-Type": "application/json" },
  });
}

export function textResponse(text: string, status = 200, statusText = "OK"): Response {
  return new Response(text, { status, statusText });
}

/** A fetch that never answers by itself: it only ends when its signal aborts, as a real one. */
export function hangingResponse(request: SentRequest): Promise<Response> {
  return new Promise((_, reject) => {
    request.signal?.addEventListener("abort", () => {
      reject(new DOMException("The operation was aborted.", "AbortError"));
    });
  });
}

/** A promise whose settling the test decides. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
