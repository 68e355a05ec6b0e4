"""An S3 front for the publish tests that checks every request's AWS Signature
V4 before it passes it on to the store behind it (which does not check it).

    s3_signature_gate.py PORT STORE-PORT REGION ACCESS-KEY

The secret key comes from the environment (PUBLISH_TEST_S3_SECRET). The
signature is computed again by botocore's signer from the headers the client
says it signed; the payload's hash must match the body unless the client
declared it unsigned. A request that fails any check is answered with S3's own
error document and never reaches the store.
"""
import hashlib
import http.client
import os
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from botocore.auth import S3SigV4Auth
from botocore.awsrequest import AWSRequest
from botocore.credentials import Credentials

PORT, STORE_PORT, REGION, ACCESS_KEY = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
SECRET_KEY = os.environ.pop("PUBLISH_TEST_S3_SECRET")
UNSIGNED = "UNSIGNED-PAYLOAD"
# Headers that describe one connection, or that the answer sets itself.
HOP_BY_HOP = {"connection", "keep-alive", "transfer-encoding", "content-length", "expect", "date", "server"}


class Refused(Exception):
    def __init__(self, code, message):
        super().__init__(message)
        self.code = code


def parse_authorization(value):
    algorithm, _, rest = value.partition(" ")
    if algorithm != "AWS4-HMAC-SHA256":
        raise Refused("AccessDenied", "only AWS4-HMAC-SHA256 is accepted")
    fields = {}
    for part in rest.split(","):
        name, _, field = part.strip().partition("=")
        fields[name] = field
    try:
        key, date, region, service, terminal = fields["Credential"].split("/")
        return key, date, region, service, terminal, fields["SignedHeaders"], fields["Signature"]
    except (KeyError, ValueError):
        raise Refused("AuthorizationHeaderMalformed", "the Authorization header is malformed")


def check_signature(method, path, headers, body):
    authorization = headers.get("Authorization")
    if not authorization:
        raise Refused("AccessDenied", "the request is not signed")
    key, date, region, service, terminal, signed, given = parse_authorization(authorization)
    if key != ACCESS_KEY:
        raise Refused("InvalidAccessKeyId", "the access key is not known")
    timestamp = headers.get("x-amz-date", "")
    if region != REGION or service != "s3" or terminal != "aws4_request" or not timestamp.startswith(date):
        raise Refused("AuthorizationHeaderMalformed", "the credential scope is wrong")
    names = signed.split(";")
    if not {"host", "x-amz-date", "x-amz-content-sha256"} <= set(names):
        raise Refused("AccessDenied", "host, x-amz-date and x-amz-content-sha256 must be signed")
    declared = headers.get("x-amz-content-sha256", "")
    if declared != UNSIGNED and declared != hashlib.sha256(body).hexdigest():
        raise Refused("XAmzContentSHA256Mismatch", "the body does not match its declared hash")
    request = AWSRequest(method=method, url="http://" + headers["host"] + path, data=body,
                         headers={name: headers.get(name, "") for name in names})
    request.context["timestamp"] = timestamp
    signer = S3SigV4Auth(Credentials(ACCESS_KEY, SECRET_KEY), "s3", REGION)
    canonical = signer.canonical_request(request)
    if signer.signed_headers(signer.headers_to_sign(request)) != signed:
        raise Refused("AccessDenied", "the signed headers are not in canonical order")
    if signer.signature(signer.string_to_sign(request, canonical), request) != given:
        raise Refused("SignatureDoesNotMatch", "the request signature does not match")


class Gate(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        try:
            check_signature(self.command, self.path, self.headers, body)
        except Refused as refused:
            reply = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>%s</Code><Message>%s</Message></Error>"
                     % (refused.code, refused)).encode()
            self.answer(403, [("Content-Type", "application/xml")], reply)
            return
        self.forward(body)

    def forward(self, body):
        forwarded = {name: value for name, value in self.headers.items() if name.lower() not in HOP_BY_HOP}
        store = http.client.HTTPConnection("127.0.0.1", STORE_PORT)
        try:
            store.request(self.command, self.path, body=body, headers=forwarded)
            response = store.getresponse()
            reply = response.read()
        except OSError:
            self.answer(502, [], b"")
            return
        finally:
            store.close()
        headers = [(name, value) for name, value in response.getheaders() if name.lower() not in HOP_BY_HOP]
        self.answer(response.status, headers, reply, declared_length=response.getheader("Content-Length"))

    def answer(self, status, headers, body, declared_length=None):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        # A HEAD answer keeps the length of the body it does not carry.
        self.send_header("Content-Length", declared_length if self.command == "HEAD" and declared_length else str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    do_GET = do_PUT = do_DELETE = do_HEAD = do_POST = handle_any

    def log_message(self, *arguments):
        pass


ThreadingHTTPServer(("127.0.0.1", PORT), Gate).serve_forever()
