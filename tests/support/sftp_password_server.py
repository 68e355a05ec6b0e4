"""An SFTP server for the publish tests that logs one user in by password only.

    sftp_password_server.py HOST-KEY PORT USER

The password comes from the environment (PUBLISH_TEST_SFTP_PASSWORD), never
from the command line. Files are served from the real file system.
"""
import asyncio
import os
import sys
import warnings

warnings.simplefilter("ignore")
import asyncssh  # noqa: E402

HOST_KEY, PORT, USER = sys.argv[1], int(sys.argv[2]), sys.argv[3]
PASSWORD = os.environ.pop("PUBLISH_TEST_SFTP_PASSWORD")


class PasswordOnly(asyncssh.SSHServer):
    def begin_auth(self, username):
        return True

    def password_auth_supported(self):
        return True

    def validate_password(self, username, password):
        return username == USER and password == PASSWORD


async def serve():
    await asyncssh.listen("127.0.0.1", PORT, server_host_keys=[HOST_KEY], server_factory=PasswordOnly,
                          sftp_factory=True, allow_scp=False)
    await asyncio.Event().wait()


asyncio.run(serve())
