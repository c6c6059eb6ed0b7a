"""An OpenAI-compatible provider on 127.0.0.1 for the desktop tests: every chat completion is answered
with ANSWER (or what `answer` makes of the user's message), and every request is kept for the test to look
at. While `held` is clear the answers wait for it, as a slow provider's would."""
import http.server
import json
import threading

from waiting import WAIT

ANSWER = "Fixed text."


class CompletionServer(http.server.ThreadingHTTPServer):
    """Answers every chat completion with ANSWER and keeps what it was sent."""

    def __init__(self, answer=None):
        super().__init__(("127.0.0.1", 0), CompletionHandler)
        self.requests = []
        self.answered = 0
        self.answer = answer or (lambda user_message: ANSWER)
        self.held = threading.Event()
        self.held.set()
        self.arrived = threading.Condition()
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def wait_for_requests(self, count):
        with self.arrived:
            self.arrived.wait_for(lambda: len(self.requests) >= count, timeout=WAIT)
            return list(self.requests)

    def wait_for_answers(self, count):
        with self.arrived:
            return self.arrived.wait_for(lambda: self.answered >= count, timeout=WAIT)


class CompletionHandler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with self.server.arrived:
            self.server.requests.append({"path": self.path, "headers": dict(self.headers), "body": body})
            self.server.arrived.notify_all()
        if self.path != "/v1/chat/completions":
            self.send_error(404)
            return
        self.server.held.wait(WAIT)
        user = json.loads(body)["messages"][-1]["content"]
        send_json(self, 200, {"choices": [{"message": {"content": self.server.answer(user)}}]})
        self.wfile.flush()
        with self.server.arrived:
            self.server.answered += 1
            self.server.arrived.notify_all()

    def log_message(self, *args):
        pass


def send_json(handler, status, value):
    """Answers the request that `handler` serves with `status` and `value` as JSON."""
    body = json.dumps(value).encode()
    handler.send_response(status)
    handler.send_header("Content-Type", "application/json")
    handler.send_header("Content-Length", str(len(body)))
    handler.end_headers()
    handler.wfile.write(body)
